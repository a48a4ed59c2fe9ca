#pragma once

#include <QComboBox>

// A combo box that tells its owner just before its list drops down, so that the list can be
// brought up to date while the user looks at it.
class DropDownComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DropDownComboBox(QWidget* parent = nullptr);

    void showPopup() override;

Q_SIGNALS:
    void aboutToDropDown();
};
