#pragma once

#include "ui/widgets/BandedBackground.h"

#include <array>

class QLineEdit;

namespace talvane {

class EnvironmentModels;

// "Le Savez-Vous ?": the euro's fixed rate, how long cheques stay valid, and three emergency telephone
// numbers. The numbers are the only thing the user edits here; the boxes show the emergency numbers of
// the environment models and every edit goes back into them, to be saved at quit.
class TInfos : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int NumberLength = 14;

    explicit TInfos(EnvironmentModels &models, QWidget *parent = nullptr);

private:
    QWidget *euroPanel();
    QWidget *chequePanel();
    QWidget *telephonePanel();
    QLineEdit *numberBox(int row, const QString &name);
    void showNumbers();

    EnvironmentModels &m_models;
    std::array<QLineEdit *, 3> m_numbers{};
};

} // namespace talvane
