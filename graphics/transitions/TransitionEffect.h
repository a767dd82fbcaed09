#pragma once
// The numbered screen transitions: each draws the pieces of a new picture that a
// phase (0 nothing .. 256 everything) makes visible over a target whose old
// picture the caller has restored. None keeps anything between calls.
#include "graphics/surface/DrawSurface.h"

// target, picture (a CDIBSurface32 as the source of every blit), x, y, phase,
// kind (TransitionBlitKind, compared unsigned), alpha (kind 2 only), clip or null.
using TransitionEffect = int (*)(IDrawSurface* target, IDrawSurface* picture, int x, int y,
                                 int phase, int kind, int alpha, RECT* clip);

// The blit that draws every piece.
enum TransitionBlitKind : unsigned {
    kTransitionBlitOpaque = 0,  // IDrawSurface::BlitOpaque
    kTransitionBlitKeyed = 1,   // IDrawSurface::BlitKeyed
    kTransitionAlphaBlend = 2,  // IDrawSurface::AlphaBlend with the alpha argument
    kTransitionBlitAuto = 3,    // IDrawSurface::BlitAuto
};

#define QLS_TRANSITION(name) \
    int name(IDrawSurface* target, IDrawSurface* picture, int x, int y, int phase, int kind, \
             int alpha, RECT* clip)
QLS_TRANSITION(TransitionEffect01); QLS_TRANSITION(TransitionEffect02); QLS_TRANSITION(TransitionEffect03);
QLS_TRANSITION(TransitionEffect04); QLS_TRANSITION(TransitionEffect05); QLS_TRANSITION(TransitionEffect06);
QLS_TRANSITION(TransitionEffect07); QLS_TRANSITION(TransitionEffect08); QLS_TRANSITION(TransitionEffect09);
QLS_TRANSITION(TransitionEffect10); QLS_TRANSITION(TransitionEffect11); QLS_TRANSITION(TransitionEffect12);
QLS_TRANSITION(TransitionEffect13); QLS_TRANSITION(TransitionEffect14); QLS_TRANSITION(TransitionEffect15);
QLS_TRANSITION(TransitionEffect16); QLS_TRANSITION(TransitionEffect17); QLS_TRANSITION(TransitionEffect18);
QLS_TRANSITION(TransitionEffect19); QLS_TRANSITION(TransitionEffect20); QLS_TRANSITION(TransitionEffect21);
QLS_TRANSITION(TransitionEffect22); QLS_TRANSITION(TransitionEffect23); QLS_TRANSITION(TransitionEffect24);
QLS_TRANSITION(TransitionEffect25); QLS_TRANSITION(TransitionEffect26); QLS_TRANSITION(TransitionEffect27);
QLS_TRANSITION(TransitionEffect28); QLS_TRANSITION(TransitionEffect29); QLS_TRANSITION(TransitionEffect30);
QLS_TRANSITION(TransitionEffect31); QLS_TRANSITION(TransitionEffect32); QLS_TRANSITION(TransitionEffect33);
QLS_TRANSITION(TransitionEffect34); QLS_TRANSITION(TransitionEffect35); QLS_TRANSITION(TransitionEffect36);
QLS_TRANSITION(TransitionEffect37); QLS_TRANSITION(TransitionEffect38); QLS_TRANSITION(TransitionEffect39);
QLS_TRANSITION(TransitionEffect40); QLS_TRANSITION(TransitionEffect41); QLS_TRANSITION(TransitionEffect42);
QLS_TRANSITION(TransitionEffect43); QLS_TRANSITION(TransitionEffect44); QLS_TRANSITION(TransitionEffect45);
QLS_TRANSITION(TransitionEffect46); QLS_TRANSITION(TransitionEffect47); QLS_TRANSITION(TransitionEffect48);
QLS_TRANSITION(TransitionEffect49); QLS_TRANSITION(TransitionEffect50); QLS_TRANSITION(TransitionEffect51);
QLS_TRANSITION(TransitionEffect52); QLS_TRANSITION(TransitionEffect53); QLS_TRANSITION(TransitionEffect54);
QLS_TRANSITION(TransitionEffect55); QLS_TRANSITION(TransitionEffect56); QLS_TRANSITION(TransitionEffect57);
QLS_TRANSITION(TransitionEffect58); QLS_TRANSITION(TransitionEffect59); QLS_TRANSITION(TransitionEffect60);
QLS_TRANSITION(TransitionEffect61); QLS_TRANSITION(TransitionEffect62); QLS_TRANSITION(TransitionEffect63);
QLS_TRANSITION(TransitionEffect64); QLS_TRANSITION(TransitionEffect65); QLS_TRANSITION(TransitionEffect66);
QLS_TRANSITION(TransitionEffect67); QLS_TRANSITION(TransitionEffect68); QLS_TRANSITION(TransitionEffect69);
QLS_TRANSITION(TransitionEffect70); QLS_TRANSITION(TransitionEffect71); QLS_TRANSITION(TransitionEffect72);

// Blinds that no number selects (the table-driven blinds worker gives them).
QLS_TRANSITION(TransitionBlindsColumns16Back);
QLS_TRANSITION(TransitionBlindsRows8);
QLS_TRANSITION(TransitionBlindsRows8Back);
QLS_TRANSITION(TransitionBlindsRows16);
#undef QLS_TRANSITION
