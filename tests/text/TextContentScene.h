#pragma once
// A scene whose layers also make the text kinds of content (text windows, dialogs, on-screen
// strings, save pages), their embedded values read from the test's own scope.
#include "script/scope/QScope.h"
#include "text/contents/TextContentMakers.h"
#include "text/tags/TextControl.h"

template <class Scene>
class TextContentScene : public Scene {
protected:
    void SetUp() override
    {
        Scene::SetUp();
        TextControl::SetScope(&m_Scope);
        RegisterTextContentMakers();
    }
    void TearDown() override
    {
        TextControl::SetScope(nullptr);
        Scene::TearDown();
    }

    QScope m_Scope;
};
