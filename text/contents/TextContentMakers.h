#pragma once
// The layer contents that the text subsystem makes: registered with the layers' content
// factory once at start-up (the game system's Init).
void RegisterTextContentMakers();
