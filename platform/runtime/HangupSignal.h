#pragma once
// SIGHUP (the terminal a program was started from closed, a logout) ends a program as SIGTERM
// does: it is raised again as SIGTERM, so whatever takes SIGTERM (SDL's quit, the tools' stop)
// takes both, on one path.

// Installs that forward unless SIGHUP is ignored (nohup keeps the program running) or handled
// already. Safe to call more than once.
void EndOnHangupAsOnTerminate();
