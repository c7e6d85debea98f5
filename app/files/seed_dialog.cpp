/*
 * Builds the dialog in which the seed of the next fill is seen, copied and changed. The field
 * starts with next and is guarded only by a length validator, which reports a refused text through
 * showProblem; its content is parsed in accept, which keeps the dialog open with a message until
 * the text is a decimal seed within 64 bits, then stores it for seed(). A hidden red label under
 * the field takes the messages.
 */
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
#include <QValidator>
#include <algorithm>
#include <charconv>
#include <functional>
#include <string>

namespace {

// The longest seed: 18446744073709551615.
constexpr int MostDigits = 20;
// Blanks around it included.
constexpr int MostCharacters = MostDigits + 12;

// Takes no text longer than a seed can be, so that a paste of many digits is refused whole
// (never cut to another number) and the message that quotes the field stays short; says so.
class SeedLength : public QValidator
{
public:
    SeedLength(std::function<void()> refused, QObject* parent)
        : QValidator(parent), m_refused(std::move(refused))
    {}

    State validate(QString& text, int& /*position*/) const override
    {
        // Only the length is checked here; letters pass and are caught by parseSeed on OK. With
        // MostCharacters at 32, a paste of 33 characters is refused even if mostly blanks.
        if (text.size() <= MostCharacters && text.trimmed().size() <= MostDigits)
            return Acceptable;
        // Called on every refused edit, so the message appears at once, before any OK.
        m_refused();
        return Invalid;
    }

private:
    std::function<void()> m_refused;
};

// A seed as typed: decimal digits, blanks around them allowed.
std::optional<std::uint64_t> parseSeed(const QString& text)
{
    // The first-character test turns away an empty field and signs; from_chars then refuses a
    // value above 18446744073709551615 as out of range, and the end test refuses trailing text:
    // "42" gives 42, "12a" and "18446744073709551616" give none.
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
    // The validator is owned by the field and calls back into this dialog, so both live exactly as
    // long as the dialog.
    m_edit->setValidator(new SeedLength(
        [this] {
            showProblem(tr("Ein Startwert hat höchstens %1 Ziffern; der längere Text wurde "
                           "nicht übernommen.")
                            .arg(MostDigits));
        },
        m_edit));
    // Selected, so typing replaces the proposed seed at once.
    m_edit->selectAll();
    label->setBuddy(m_edit);
    layout->addWidget(label);

    auto* row = new QHBoxLayout;
    row->addWidget(m_edit, 1);
    auto* copy = new QPushButton(tr("&Kopieren"), this);
    copy->setObjectName(QStringLiteral("copy"));
    // Without this a focused button would take Enter; now Enter always reaches OK, which runs
    // accept.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(m_edit->text().trimmed()); });
    row->addWidget(copy);
    auto* repeat = new QPushButton(tr("Wie die &letzte Füllung"), this);
    repeat->setObjectName(QStringLiteral("repeat"));
    repeat->setAutoDefault(false);
    // The button is enabled only when lastSeed holds a value, so the dereference below runs only
    // then.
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
        showProblem(
            tr("„%1“ ist kein Startwert: erwartet wird eine ganze Zahl von 0 bis "
               "18446744073709551615.")
                .arg(QString::fromStdString(core::printableText(m_edit->text().toStdString()))));
        m_edit->setFocus();
        return;
    }
    // Stored only after a valid parse, so seed() stays 0 for a cancelled dialog.
    m_seed = *value;
    QDialog::accept();
}

void SeedDialog::showProblem(const QString& text)
{
    m_problem->setText(text);
    m_problem->show();
    // Room for the message at the dialog's width, so that no line below it is cut off.
    layout()->activate();
    // The wrapped label needs a height that depends on width, so the height is asked for at the
    // present width; the dialog only grows, never shrinks.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : sizeHint().height();
    resize(width(), std::max(height(), needed));
}
