/*
 * Gives screen readers a slider description for the fader and a push-button description for the
 * picture button. The first call to UseAccessible installs Describe as a factory with the toolkit.
 * Describe answers only for TKHFADER and TKorbutton and returns nullptr otherwise, so other
 * widgets keep the toolkit's own descriptions. The fader interface reads the value through
 * GetValue and writes it through UserValue. The button interface reports Pressed and runs Click
 * for its press action.
 */
#include "controls/Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>

#include "controls/Fader.h"
#include "controls/PictureButton.h"

namespace controls {

namespace {

class FaderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit FaderAccessible(TKHFADER* fader) : QAccessibleWidget(fader, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Screen readers reach the value, range and step below only through this cast; every other
    // interface type is left to the base class.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(Fader()->GetValue());
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return Fader()->GetValue(); }
  void setCurrentValue(const QVariant& value) override {
    bool ok = false;
    const int v = value.toInt(&ok);
    // A variant that is not an integer is ignored. A number such as 300 is held to 256 before
    // UserValue, so OnValueChanged runs as it would for a key.
    if (ok) Fader()->UserValue(std::clamp(v, TKHFADER::kMinimum, TKHFADER::kMaximum));
  }
  QVariant maximumValue() const override { return TKHFADER::kMaximum; }
  QVariant minimumValue() const override { return TKHFADER::kMinimum; }
  QVariant minimumStepSize() const override { return TKHFADER::kSingleStep; }

 private:
  // widget() is the fader given to the constructor, so this cast holds.
  TKHFADER* Fader() const { return static_cast<TKHFADER*>(widget()); }
};

class ButtonAccessible : public QAccessibleWidget {
 public:
  explicit ButtonAccessible(TKorbutton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // Pressed is true during a mouse press or while Space is held with focus.
    s.pressed = static_cast<TKorbutton*>(widget())->Pressed();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == pressAction())
      static_cast<TKorbutton*>(widget())->Click();
    else
      QAccessibleWidget::doAction(name);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    // Space is reported because the button's own key handling clicks when Space is released.
    if (name == pressAction()) return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(name);
  }
};

QAccessibleInterface* Describe(const QString&, QObject* object) {
  // The dynamic_cast chooses by the object's actual type; the class-name key is not used.
  if (auto* fader = dynamic_cast<TKHFADER*>(object)) return new FaderAccessible(fader);
  if (auto* button = dynamic_cast<TKorbutton*>(object)) return new ButtonAccessible(button);
  return nullptr;
}

bool IsOurs(QAccessibleInterface* iface) {
  return dynamic_cast<FaderAccessible*>(iface) || dynamic_cast<ButtonAccessible*>(iface);
}

}  // namespace

void UseAccessible(QWidget* control) {
  // A static local's initializer runs once, so the factory is registered once however many
  // controls are built.
  static const bool installed = [] {
    QAccessible::installFactory(&Describe);
    return true;
  }();
  (void)installed;
  if (!QAccessible::isActive()) return;
  // While the widget was half built the toolkit may have described it as a plain widget; that
  // description is dropped so the next question gets ours.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
  if (iface && !IsOurs(iface)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    // This second query goes through Describe and caches our interface in place of the dropped
    // one.
    QAccessible::queryAccessibleInterface(control);
  }
}

}  // namespace controls
