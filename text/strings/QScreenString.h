#pragma once
// Short texts placed on a layer: each string is laid out by a text block and its first line
// drawn letter by letter into pictures and draw handles of the layer's cell control. A string is
// laid out again only when its expanded text changes; a mere move shifts its handles.
#include <cstdint>
#include <string>

class QCellControl;

class QScreenString {
public:
    QScreenString();
    ~QScreenString();
    QScreenString(QScreenString&& other) noexcept;
    QScreenString& operator=(QScreenString&& other) noexcept;
    QScreenString(const QScreenString&) = delete;
    QScreenString& operator=(const QScreenString&) = delete;

    // The text is laid out again at the next update, even when its expansion is unchanged.
    void SetText(const std::string& text);
    void Update();
    // Removes the string's pictures and handles from the cell control.
    void Release();

    std::int32_t m_HandleId = -1;   // the string's own draw handle; -1 none
    std::string m_Text;
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;
    std::int32_t m_DrawnX = 0;
    std::int32_t m_DrawnY = 0;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    bool m_Visible = true;
    std::string m_Current;          // the text after value expansion, last update
    std::string m_Previous;         // and the one before
    std::int32_t m_PictureGroup = -1;
    std::int32_t m_HandleGroup = -1;
    QCellControl* m_CellControl = nullptr;

private:
    bool m_Set = false;   // set again since the last layout
};
