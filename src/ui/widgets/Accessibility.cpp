#include "Accessibility.h"

#include "widgets/PageWidgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMetaObject>

namespace quorvel::ui {
namespace {

QString stripMnemonic(QString text)
{
    // "&&" stays a literal ampersand, a single "&" only marks the shortcut key.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.simplified();
}

// A clickable control that Qt does not know as a button: the button role, a name, the press action, and no
// children of its own (its icon and text are part of the button, as in a push button).
class ClickableAccessible final : public QAccessibleWidget
{
public:
    explicit ClickableAccessible(QWidget* control)
        : QAccessibleWidget(control, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return clickableName(widget());
        case QAccessible::Description: {
            const QString tip = widget()->toolTip();
            return tip == clickableName(widget()) ? QString() : tip;
        }
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() || action == showMenuAction()) {
            if (widget()->isEnabled()) {
                // Queued, as a push button's animated click is: a handler that opens a modal dialog must not block
                // the caller that asked for the press.
                QMetaObject::invokeMethod(widget(), "click", Qt::QueuedConnection);
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// A drop zone takes files and cannot be pressed or focused.
bool isDropZone(const ActionButton* rect)
{
    return rect->property("role").toString() == QStringLiteral("dropzone")
        || (rect->acceptDrops() && rect->focusPolicy() == Qt::NoFocus);
}

QAccessibleInterface* clickableFactory(const QString&, QObject* object)
{
    auto* control = qobject_cast<QWidget*>(object);
    if (!control)
        return nullptr;
    if (auto* rect = qobject_cast<ActionButton*>(control)) {
        if (isDropZone(rect))
            return nullptr;
        return new ClickableAccessible(control);
    }
    if (qobject_cast<ClickableLabel*>(control))
        return new ClickableAccessible(control);
    return nullptr;
}

// Fields and the labels that name them, where the two do not sit side by side.
struct FieldLabel
{
    const char* field;
    const char* label;
};
constexpr FieldLabel kFieldLabels[] = {
    {"encryptPasswordEdit", "encryptChooserLabel"},
    {"message", "writeTextLabel"},
    {"decryptPasswordEdit", "decryptChooserLabel"},
    {"armouredText", "pasteTextLabel"},
    {"encryptedText", "encryptedTitleLabel"},
    {"decryptedMessage", "decryptedTitleLabel"},
    {"languageBox", "languageLabel"},
};

} // namespace

void installAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(ClickableFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString clickableName(const QWidget* control)
{
    if (!control)
        return {};
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    QStringList texts;
    if (const auto* label = qobject_cast<const QLabel*>(control))
        texts << label->text();
    for (const QLabel* label : control->findChildren<QLabel*>()) {
        if (!label->isHidden() && !label->text().isEmpty())
            texts << label->text();
    }
    const QString shown = stripMnemonic(texts.join(QLatin1Char(' ')));
    if (!shown.isEmpty())
        return shown;
    return control->toolTip();
}

void nameFieldsByLabels(QWidget* window)
{
    for (const FieldLabel& pair : kFieldLabels) {
        auto* field = window->findChild<QWidget*>(QLatin1String(pair.field));
        const auto* label = window->findChild<QLabel*>(QLatin1String(pair.label));
        if (field && label)
            field->setAccessibleName(stripMnemonic(label->text()));
    }
}

} // namespace quorvel::ui
