#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;

// The array "Sortierablauf" works on, as the user chooses it: drawn afresh in a size and presort
// mode of the user's choice ("Neues Feld"), or the first array on the clipboard ("Feld
// einfügen"), and beside them the description of the array in use. The window's arrays stay
// untouched.
class ArrayChoice : public QWidget
{
    Q_OBJECT
public:
    // The fewest elements an array may have to be watched; the most are core::MaxElements.
    static constexpr int MinElements = 2;

    explicit ArrayChoice(QWidget* parent = nullptr);

    // The description of the array in use, as shown.
    QString description() const;
    void setDescription(const QString& description);
    // "Neues Feld": draws an array of the chosen size and presort mode, as the window draws
    // one, and offers it through chosen().
    void drawArray();

signals:
    // An array of MinElements to core::MaxElements elements, chosen here, with its description.
    void chosen(const std::vector<std::int32_t>& array, const QString& description);

private:
    // "Feld einfügen": the clipboard's first array, or a message box that says why not.
    void pasteArray();

    QLabel* m_description = nullptr;
    QSpinBox* m_size = nullptr;
    QComboBox* m_presort = nullptr;
};
