#pragma once
// TransLabel: a label without a background. Only its text is drawn, so the
// window's background (its skin) shows around and between the letters; after
// every change the background under it is painted afresh, so that no trace of
// an old text stays.

#include <QWidget>

#include "controls/LabelPainter.h"
#include "runtime/Unit.h"

namespace tsx {

class TransLabel final : public Unit {
 public:
  static const UnitType& Type();
  TransLabel(UnitCreation& creation);
  ~TransLabel() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;
  Text Caption() const override;
  void SetCaption(TextView caption) override;
  LabelLook Look() const;

 private:
  class View;
  // Repaints what lies under `area` (in the parent's coordinates), and the
  // label over it.
  void RefreshBackground(const QRect& area);

  View* view_;
};

}  // namespace tsx
