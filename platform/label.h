#pragma once

#include <QLabel>

namespace platform {

// Text painted on its container, at the top left of its box. The layout's size is its size
// for the layout's text; a new caption resizes it to fit, keeping its top-left corner, unless
// the text would then run into its container's frame: then it stands just as far left as the
// text needs, and goes back to its place when a shorter caption fits there again.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(const QString& caption = {}, QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);

private:
    int m_shiftedLeft = 0; // how far it stands left of its place
};

// The same behaviour, drawn in a window of its own (it takes focus-free space in the keyboard
// order of its container but never the focus).
class StaticText : public Label
{
    Q_OBJECT
public:
    explicit StaticText(const QString& caption = {}, QWidget* parent = nullptr);
};

} // namespace platform
