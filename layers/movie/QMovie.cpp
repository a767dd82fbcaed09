/*
 * The constructor gives each holder the platform player.
 */
#include "layers/movie/QMovie.h"

#include "layers/movie/QMovieDS.h"

QMovie::QMovie() { MakePlayer(); }

QMovie::~QMovie() = default;

void QMovie::MakePlayer() { m_Player = std::make_unique<QMovieDS>(); }
