#pragma once
// What the script runner calls of one layer (the layer manager's QLayer implements it): a
// shown content and, after a load, a prepared one. The commands on a content reach it through
// the layer's GetActiveContent: the prepared content right after a load, else the shown one.
#include <string>

#include "script/links/LayerContentLink.h"

class ILayerLink {
public:
    virtual ~ILayerLink() = default;

    // Loads a file as the prepared content; its kind comes from the extension.
    virtual void LoadFile(const std::string& name) = 0;
    // Frees the prepared content; commands address the shown content again.
    virtual void DiscardPrepared() = 0;
    // The content the layer's commands address.
    virtual ILayerContentLink& GetActiveContent() const = 0;
    // The content on screen: it takes the player's input.
    virtual ILayerContentLink& GetShownContent() const = 0;
};
