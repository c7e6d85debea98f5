#include "app/files/seed_dialog.h"

#include "core/text/printable_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <string>

namespace {

// A seed as typed: decimal digits, blanks around them allowed.
std::optional<std::uint64_t> parseSeed(const QString& text)
{
    const std::string digits = text.trimmed().toStdString();
    std::uint64_t value = 0;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

SeedDialog::SeedDialog(std::uint64_t next, std::optional<std::uint64_t> lastSeed,
                       const QString& lastFill, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SeedDialog"));
    setWindowTitle(tr("Startwert"));
    auto* layout = new QVBoxLayout(this);

    auto* label = new QLabel(tr("&Startwert der nächsten Füllung:"), this);
    m_edit = new QLineEdit(QString::number(next), this);
    m_edit->setObjectName(QStringLiteral("seed"));
    m_edit->selectAll();
    label->setBuddy(m_edit);
    layout->addWidget(label);

    auto* row = new QHBoxLayout;
    row->addWidget(m_edit, 1);
    auto* copy = new QPushButton(tr("&Kopieren"), this);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(m_edit->text().trimmed()); });
    row->addWidget(copy);
    auto* repeat = new QPushButton(tr("Wie die &letzte Füllung"), this);
    repeat->setObjectName(QStringLiteral("repeat"));
    repeat->setAutoDefault(false);
    repeat->setEnabled(lastSeed.has_value());
    connect(repeat, &QPushButton::clicked, this, [this, lastSeed] {
        m_edit->setText(QString::number(*lastSeed));
        m_edit->setFocus();
    });
    row->addWidget(repeat);
    layout->addLayout(row);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    QPalette red = m_problem->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_problem->setPalette(red);
    m_problem->hide();
    layout->addWidget(m_problem);

    QString about;
    if (!lastFill.isEmpty())
        about = tr("Die letzte Füllung: %1.").arg(lastFill) + QLatin1Char(' ');
    about += tr("Jede Füllung zieht ihre Felder aus einem eigenen Startwert, die nächste aus "
                "diesem, jede weitere aus dem folgenden (um 1 höher). Mit demselben Startwert, "
                "derselben Vorsortierung und denselben Anzahlen füllt auch "
                "„sortierstatistik-batch --seed“ dieselben Felder.") +
             QLatin1Char('\n') +
             tr("Das Programm merkt sich den Startwert nicht über sein Ende hinaus: er steht in "
                "keiner Datei, und nach dem nächsten Start kommt er wieder aus der Uhr. Wer "
                "eine Vorführung später wiederholen will, notiert ihn oder speichert die "
                "Felder.");
    auto* text = new QLabel(about, this);
    text->setObjectName(QStringLiteral("about"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SeedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SeedDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(480);
}

void SeedDialog::accept()
{
    const std::optional<std::uint64_t> value = parseSeed(m_edit->text());
    if (!value) {
        // The text stays as typed, to be mended.
        m_problem->setText(
            tr("„%1“ ist kein Startwert: erwartet wird eine ganze Zahl von 0 bis "
               "18446744073709551615.")
                .arg(QString::fromStdString(core::printableText(m_edit->text().toStdString()))));
        m_problem->show();
        // Room for the message, so that no line below it is cut off.
        adjustSize();
        m_edit->setFocus();
        return;
    }
    m_seed = *value;
    QDialog::accept();
}
