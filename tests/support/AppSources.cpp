// gin_tests links the game library only, while the play tests drive the app's table builder
// and the sim's headless players too: their sources are compiled into the test binary here.
// (The helpers at file scope of these sources have names of their own, so that they can share
// this one translation unit.)
#include "app/TableSceneBuilder.cpp"
#include "app/sim/GameRecord.cpp"
#include "app/sim/MeldProbe.cpp"
#include "app/sim/MoveLog.cpp"
#include "app/sim/RandomTouchHuman.cpp"
#include "app/sim/SimGame.cpp"
#include "app/sim/SmartTouchHuman.cpp"
#include "app/sim/TableInvariants.cpp"
#include "app/sim/TableTouch.cpp"
