"""The game's face pictures (title, guide, telephone, ceremonies, airships, festival), drawn with the
building art's primitives into data/clips/face.json."""
