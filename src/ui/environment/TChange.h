#pragma once

#include "ui/widgets/BandedBackground.h"

#include <array>

class QGridLayout;
class QLineEdit;

namespace talvane {

class EnvironmentModels;
class HintLine;
class Prompts;

// "Taux de Change": the francs paid for a fixed quantity of each of seventeen currencies, and the euro's
// fixed rate. The rate boxes show the rates of the environment models and every edit goes back into
// them at once, whatever is typed: the boxes are not checked here, a rate that does not convert is
// refused by the conversion that needs it.
class TChange : public BandedWindow
{
    Q_OBJECT
public:
    TChange(EnvironmentModels &models, Prompts &prompts, QWidget *parent = nullptr);

signals:
    // "◄": the screen has hidden itself and the user goes back to the main menu, not to the environment
    // menu that opened the rates.
    void mainMenuRequested();

private slots:
    void BtRetourClick();

private:
    QGridLayout *half(const QString &suffix, int firstId, int lastId);
    void addRow(QGridLayout *grid, int row, int id);
    QWidget *euroPanel();
    void showRates();

    EnvironmentModels &m_models;
    Prompts &m_prompts;
    HintLine *m_hintLine = nullptr;
    std::array<QLineEdit *, 17> m_rates{};
};

} // namespace talvane
