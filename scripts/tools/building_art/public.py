"""Drawing functions of the public buildings (category 3): pattern -> function(Kind)."""
from . import primitives as P  # noqa: F401

KINDS = {}
