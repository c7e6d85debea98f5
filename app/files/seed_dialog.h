#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Startwert": the seed the next fill draws from, shown so that it can be copied, and changed
// so that a fill can be repeated. Says that nothing is kept when the program ends.
class SeedDialog : public QDialog
{
    Q_OBJECT
public:
    // next: the seed the next fill takes. lastSeed: the seed of the last fill when it was drawn
    // (none before the first fill and after loading); lastFill: what the last fill was
    // ("Zufall mit Startwert 42", "aus Datei beispiel.csv"), empty before the first.
    SeedDialog(std::uint64_t next, std::optional<std::uint64_t> lastSeed, const QString& lastFill,
               QWidget* parent = nullptr);

    // The seed entered, once the dialog was accepted.
    std::uint64_t seed() const { return m_seed; }

    void accept() override;

private:
    // Shows what is wrong under the field, the dialog as wide as before.
    void showProblem(const QString& text);

    QLineEdit* m_edit = nullptr;
    QLabel* m_problem = nullptr;
    std::uint64_t m_seed = 0;
};
