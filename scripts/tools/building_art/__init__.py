"""The building art: drawing primitives, one module of drawing functions per category, and the
generator of data/clips/buildings.json."""
