#pragma once
#include "rules/FieldGrid.h"

namespace city {

class GameScene;

/// Small look-ups of the game scene's editing, commit and camera code: the live grid, a kind's
/// footprint and price from the master tables, the grid's bounds and the sound effects.
class SceneGrid {
public:
    /// Rows and columns a kind covers; 0 x 0 for a kind without a master row (category 0 included).
    struct Footprint {
        int rows = 0, cols = 0;
    };

    /// The scene's city grid (the game state's).
    static FieldGrid& grid(GameScene& s);
    /// The footprint of (categoly, pattern); categories outside 1..4 are never looked up.
    static Footprint footprint(const GameScene& s, int categoly, int pattern);
    /// The price of (categoly, pattern): money for 1..3, tickets for 4; 0 without a master row.
    static double cost(const GameScene& s, int categoly, int pattern);
    /// Largest row and column of the grid at the top field level.
    static int maxY(const GameScene& s);
    static int maxX(const GameScene& s);
    /// Plays a sound effect when the application has sound.
    static void playSE(const GameScene& s, const char* name);
};

}  // namespace city
