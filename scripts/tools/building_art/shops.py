"""Drawing functions of the shops (category 2): pattern -> function(Kind)."""
from . import primitives as P  # noqa: F401

KINDS = {}
