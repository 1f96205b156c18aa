/*
 * Shows every option an engine declares in a four-column grid (name, editor, default, reset
 * button), one Row per option in declaration order. Each Row pairs an editor widget with a get/set
 * pair of closures that turn its state into the option's text value and back, so the rest of the
 * window never needs to know the editor's type. The constructor builds the rows, sets each to its
 * default and then applies the saved choices. chosen() reads the rows back, keeping only what
 * differs from the defaults, and accept() checks every value before the dialog may close.
 */
#include "windows/EngineOptionsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace kesuramo {
namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The default column's text: a button has no default, a spin shows its range beside the default
// (for example "5（1〜20）"), and an empty default is written out as （空） so the cell is never blank.
QString defaultShown(const UsiOption& option) {
    switch (option.type) {
    case OptionType::Button:
        return EngineOptionsWindow::tr("ボタン");
    case OptionType::Spin:
        return EngineOptionsWindow::tr("%1（%2〜%3）")
            .arg(text(option.defaultValue), QString::number(option.min), QString::number(option.max));
    default:
        return option.defaultValue.empty() ? EngineOptionsWindow::tr("（空）") : text(option.defaultValue);
    }
}

// A button option is "chosen" when it is to be pressed; its value is then empty.
constexpr const char* PRESS = "押す";

// An engine may declare a name or a default of any length: the table shows at most this many
// pixels of it, the whole text in a tooltip, so that the value editors always stay in view.
constexpr int NAME_WIDTH = 200;
constexpr int DEFAULT_WIDTH = 120;

// Plain text, so that an engine-declared name holding markup is shown as typed rather than
// rendered.
QLabel* shortenedLabel(const QString& whole, int width) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(label->fontMetrics().elidedText(whole, Qt::ElideRight, width));
    label->setToolTip(whole);
    return label;
}

} // namespace

EngineOptionsWindow::EngineOptionsWindow(const QString& engineTitle, const std::vector<UsiOption>& options,
                                         const std::vector<OptionValue>& chosen, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("エンジン設定 - %1").arg(engineTitle));
    resize(720, 520);
    auto* inner = new QWidget;
    auto* grid = new QGridLayout(inner);
    grid->addWidget(new QLabel(tr("オプション")), 0, 0);
    grid->addWidget(new QLabel(tr("値")), 0, 1);
    grid->addWidget(new QLabel(tr("既定値")), 0, 2);
    rows_.reserve(options.size());
    // Row 0 of the grid holds the headings, so each option goes on the line one past the rows
    // already made; an option for which setByTheProgram answers true gets no row, and so is never
    // shown, set from `chosen` or returned by chosen().
    for (const UsiOption& option : options)
        if (!setByTheProgram(option.name)) addRow(grid, static_cast<int>(rows_.size()) + 1, option);
    // The stretch goes on the line after the last option, pushing the rows to the top when there
    // are few of them.
    grid->setRowStretch(static_cast<int>(rows_.size()) + 1, 1);
    grid->setColumnStretch(1, 1);
    // Saved choices are applied after every row has its default; a saved name with no row is
    // dropped. A saved button is stored with an empty value, so it is turned back into PRESS to
    // tick its box.
    for (const OptionValue& c : chosen) {
        const Row* row = rowOf(c.first);
        if (!row) continue;
        row->set(row->option.type == OptionType::Button ? PRESS : c.second);
    }

    auto* scroll = new QScrollArea;
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    problem_ = new QLabel;
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    problem_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &EngineOptionsWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EngineOptionsWindow::reject);
    auto* all = new QVBoxLayout(this);
    // With no rows the grid holds only its headings, so a notice is added above it.
    if (rows_.empty()) all->addWidget(new QLabel(tr("このエンジンにはオプションがありません")));
    all->addWidget(scroll, 1);
    all->addWidget(problem_);
    all->addWidget(buttons);
}

void EngineOptionsWindow::addRow(QGridLayout* grid, int line, const UsiOption& option) {
    Row row;
    row.option = option;
    switch (option.type) {
    case OptionType::Check: {
        auto* box = new QCheckBox;
        row.get = [box] { return std::string(box->isChecked() ? "true" : "false"); };
        row.set = [box](const std::string& v) { box->setChecked(v == "true"); };
        row.editor = box;
        break;
    }
    case OptionType::Spin:
        // QSpinBox holds only an int. With a declared max of 10000000000, which exceeds INT_MAX,
        // the option falls through to a text field, and its value is checked only when OK is
        // pressed.
        if (option.min >= INT_MIN && option.max <= INT_MAX) {
            auto* spin = new QSpinBox;
            spin->setRange(static_cast<int>(option.min), static_cast<int>(option.max));
            row.get = [spin] { return std::to_string(spin->value()); };
            // Text that is not a number becomes 0, and QSpinBox clamps a value outside its range
            // to the nearest end.
            row.set = [spin](const std::string& v) { spin->setValue(QString::fromStdString(v).toInt()); };
            row.editor = spin;
            break;
        }
        [[fallthrough]]; // a range beyond the spin box's is typed as text and checked at OK
    case OptionType::String: {
        auto* edit = new QLineEdit;
        row.get = [edit] { return edit->text().toStdString(); };
        row.set = [edit](const std::string& v) { edit->setText(text(v)); };
        row.editor = edit;
        break;
    }
    case OptionType::Combo: {
        auto* combo = new QComboBox;
        // A long choice is cut in the closed box, not the box widened beyond the window.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
        for (const std::string& var : option.vars) combo->addItem(text(var));
        row.get = [combo] { return combo->currentText().toStdString(); };
        // In this non-editable box, a value not among the declared choices leaves the current
        // choice as it was.
        row.set = [combo](const std::string& v) { combo->setCurrentText(text(v)); };
        row.editor = combo;
        break;
    }
    case OptionType::Filename: {
        auto* holder = new QWidget;
        auto* edit = new QLineEdit;
        auto* browse = new QToolButton;
        browse->setText(tr("参照…"));
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(edit, 1);
        layout->addWidget(browse);
        // The dialog starts in the folder or file already typed, and cancelling it leaves the
        // field untouched.
        connect(browse, &QToolButton::clicked, this, [this, edit] {
            const QString file = QFileDialog::getOpenFileName(this, tr("ファイルを選ぶ"), edit->text());
            if (!file.isEmpty()) edit->setText(file);
        });
        row.get = [edit] { return edit->text().toStdString(); };
        row.set = [edit](const std::string& v) { edit->setText(text(v)); };
        // The editor is the line edit, not its holder, so that value(), setValue() and the focus
        // on a refused value all reach the field; the holder is what goes into the grid.
        row.editor = edit;
        grid->addWidget(holder, line, 1);
        break;
    }
    case OptionType::Button: {
        auto* box = new QCheckBox(tr("対局開始時に押す"));
        row.get = [box] { return std::string(box->isChecked() ? PRESS : ""); };
        row.set = [box](const std::string& v) { box->setChecked(v == PRESS); };
        row.editor = box;
        break;
    }
    }
    // Every row starts at its default, and a button row starts unticked, so chosen() returns
    // nothing for an untouched row.
    row.set(option.type == OptionType::Button ? "" : option.defaultValue);
    QLabel* name = shortenedLabel(text(option.name), NAME_WIDTH);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(name, line, 0);
    // A filename row was placed through its holder already; adding its line edit here as well
    // would take it out of the holder.
    if (option.type != OptionType::Filename) grid->addWidget(row.editor, line, 1);
    grid->addWidget(shortenedLabel(defaultShown(option), DEFAULT_WIDTH), line, 2);
    auto* reset = new QToolButton;
    reset->setText(tr("既定に戻す"));
    const std::string optionName = option.name;
    // The name is captured by value because the row is moved into rows_ next, and rows_ may later
    // reallocate.
    connect(reset, &QToolButton::clicked, this, [this, optionName] { resetOption(optionName); });
    grid->addWidget(reset, line, 3);
    rows_.push_back(std::move(row));
}

const EngineOptionsWindow::Row* EngineOptionsWindow::rowOf(const std::string& name) const {
    for (const Row& row : rows_)
        if (row.option.name == name) return &row;
    return nullptr;
}

// Both sides are compared as text: a spin whose default is written "5" counts as unchanged while
// its box shows 5. A ticked button is returned with an empty value, and an unticked one is left
// out.
std::vector<OptionValue> EngineOptionsWindow::chosen() const {
    std::vector<OptionValue> values;
    for (const Row& row : rows_) {
        const std::string shown = row.get();
        if (row.option.type == OptionType::Button) {
            if (shown == PRESS) values.emplace_back(row.option.name, "");
        } else if (shown != row.option.defaultValue) {
            values.emplace_back(row.option.name, shown);
        }
    }
    return values;
}

std::string EngineOptionsWindow::value(const std::string& name) const {
    const Row* row = rowOf(name);
    return row ? row->get() : std::string();
}

void EngineOptionsWindow::setValue(const std::string& name, const std::string& value) {
    if (const Row* row = rowOf(name)) row->set(value);
}

void EngineOptionsWindow::resetOption(const std::string& name) {
    if (const Row* row = rowOf(name))
        row->set(row->option.type == OptionType::Button ? "" : row->option.defaultValue);
}

QWidget* EngineOptionsWindow::editor(const std::string& name) const {
    const Row* row = rowOf(name);
    return row ? row->editor : nullptr;
}

// Buttons carry no value to check. The first refused value is shown with its option's name and
// gets the focus, and the window stays open; the message is cleared only when every value passes.
void EngineOptionsWindow::accept() {
    for (const Row& row : rows_) {
        if (row.option.type == OptionType::Button) continue;
        if (const auto problem = optionValueProblem(row.option, row.get())) {
            problem_->setText(text(row.option.name + ": " + *problem));
            if (row.editor) row.editor->setFocus();
            return;
        }
    }
    problem_->clear();
    QDialog::accept();
}

} // namespace kesuramo
