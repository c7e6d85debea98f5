#pragma once

#include <QLabel>

namespace platform {

// Text painted on its container. The layout's size is its size for the layout's text; a new
// caption resizes it to fit, keeping its top-left corner.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(const QString& caption = {}, QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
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
