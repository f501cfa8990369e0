#pragma once

#include "launch/GameScenes.h"

// Every scene of the game and the rows of its level table: what the entry point hands the
// launcher. To add a level, give it a folder of its own and a row here.
GameScenes sceneTable();
