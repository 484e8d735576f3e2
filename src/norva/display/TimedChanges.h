#pragma once

// The timed changes of display objects, one row each: the method's name, whether it moves by
// offsets or seeks to values, and the attributes it changes. DisplayObject declares one
// overridable method per row, and the command animation one step per row it offers (a step
// calls the target's method of the same name). Both lists are generated from this table.
//
//   XYZ(name, Move or Seek, attribute prefix X/Y/Z, default of the third value in the animation,
//       offered by the animation 1/0)
//   RGBA(name, Move or Seek, attribute prefix R/G/B/A, offered by the animation 1/0)
//   ONE(name, Move or Seek, offered by the animation 1/0): one attribute given by the caller
#define NORVA_TIMED_CHANGES(XYZ, RGBA, ONE)                                                                  \
    XYZ(moveLoc, Move, Loc, = 0, 1)                                                                          \
    XYZ(seekLoc, Seek, Loc, = 0, 1)                                                                          \
    XYZ(movePiv, Move, Piv, = 0, 1)                                                                          \
    XYZ(seekPiv, Seek, Piv, = 0, 0)                                                                          \
    XYZ(moveRot, Move, Rot, , 1)                                                                             \
    XYZ(seekRot, Seek, Rot, , 1)                                                                             \
    XYZ(moveScl, Move, Scl, = 0, 1)                                                                          \
    XYZ(seekScl, Seek, Scl, = 1, 1)                                                                          \
    RGBA(moveColor, Move, Color, 1)                                                                          \
    RGBA(seekColor, Seek, Color, 1)                                                                          \
    ONE(moveAttr, Move, 1)                                                                                   \
    ONE(seekAttr, Seek, 1)

// Keeps or drops a row's code by its "offered" column.
#define NORVA_TIMED_IF_0(...)
#define NORVA_TIMED_IF_1(...) __VA_ARGS__
