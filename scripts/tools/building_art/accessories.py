"""Drawing functions of the accessory clips that loop on top of some buildings:
clip name -> (box width, box height, images, function(Art))."""
from . import primitives as P  # noqa: F401

ACCESSORIES = {}
