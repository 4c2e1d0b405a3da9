#pragma once
// The kit's combo box. It answers its colour request with the platform's
// default, which is what a plain combo box does, so it adds nothing of its
// own; it is the base of the database combo box.

#include <QComboBox>

class CKelsComboBoxCtrl : public QComboBox {
 public:
  using QComboBox::QComboBox;
};
