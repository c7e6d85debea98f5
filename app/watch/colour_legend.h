#pragma once

#include "core/sorting/algorithm.h"

#include <QGroupBox>

class QGridLayout;

// "Farben": what each colour of the bars means for the algorithm shown, only the colours it
// uses, and for the algorithms that sort through a second field, that it stands below.
class ColourLegend : public QGroupBox
{
    Q_OBJECT
public:
    explicit ColourLegend(QWidget* parent = nullptr);

    void showAlgorithm(core::Algorithm algorithm);

private:
    QGridLayout* m_grid = nullptr;
};
