#pragma once
// "エンジン設定": every option an engine declares, each with an editor for its type, its default
// shown beside it and a button that puts the default back. OK keeps the values that differ from
// the defaults (and the buttons marked to be pressed); a value the declaration does not admit, or
// one holding a line break, is refused and the window stays open.

#include "engine/Strength.h"
#include "engine/UsiOption.h"

#include <QDialog>

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;

namespace kesuramo {

class EngineOptionsWindow : public QDialog {
    Q_OBJECT
  public:
    EngineOptionsWindow(const QString& engineTitle, const std::vector<UsiOption>& options,
                        const std::vector<OptionValue>& chosen, QWidget* parent = nullptr);

    // The values that differ from the defaults, in the order the engine declared its options.
    std::vector<OptionValue> chosen() const;

    // An option's value as its editor shows it, and a value put into its editor as if typed.
    std::string value(const std::string& name) const;
    void setValue(const std::string& name, const std::string& value);
    void resetOption(const std::string& name);
    QWidget* editor(const std::string& name) const;
    QLabel* problem() const { return problem_; }

    void accept() override;

  private:
    struct Row {
        UsiOption option;
        QWidget* editor = nullptr;
        std::function<std::string()> get;
        std::function<void(const std::string&)> set;
    };
    void addRow(QGridLayout* grid, int row, const UsiOption& option);
    const Row* rowOf(const std::string& name) const;

    std::vector<Row> rows_;
    QLabel* problem_;
};

} // namespace kesuramo
