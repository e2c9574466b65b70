#include "platform/accessibility.h"

#include "platform/controls.h"

#include <QAccessibleWidget>

namespace platform {

namespace {

constexpr const char* kWindowProperty = "varnelleAccessibleWindow";

class WindowAccessible : public QAccessibleWidget
{
public:
    WindowAccessible(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* w = qobject_cast<QWidget*>(object); w && w->isWindow()) {
        const QVariant kind = w->property(kWindowProperty);
        if (kind.isValid())
            return new WindowAccessible(w,
                                        kind.toBool() ? QAccessible::Dialog : QAccessible::Window);
    }
    return nullptr;
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace

void setAccessibleButton(PictureBox& picture, const QString& name, const QString& description)
{
    // A named picture is a push button (platform/controls.cpp).
    picture.setAccessibleName(name);
    picture.setAccessibleDescription(description);
}

void setAccessibleWindow(QWidget& window, bool dialog)
{
    installFactory();
    window.setProperty(kWindowProperty, dialog);
}

} // namespace platform
