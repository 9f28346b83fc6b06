"""Drawing functions of the special buildings (category 4): pattern -> function(Kind)."""
from . import primitives as P  # noqa: F401

KINDS = {}
