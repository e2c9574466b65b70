#include "platform/accessibility.h"

#include "platform/controls.h"

#include <QAccessibleWidget>
#include <QTimer>

namespace platform {

namespace {

constexpr const char* kButtonProperty = "varnelleAccessibleButton";
constexpr const char* kWindowProperty = "varnelleAccessibleWindow";

class PictureButtonAccessible : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(PictureBox* picture)
        : QAccessibleWidget(picture, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    // The click comes after the request returns: what it opens (a modal
    // question) must not hold up the caller.
    void doAction(const QString& actionName) override
    {
        auto* picture = static_cast<PictureBox*>(widget());
        if (actionName != pressAction() || !picture->isEnabled() || !picture->isVisible())
            return;
        QTimer::singleShot(0, picture, [picture] {
            if (!picture->isEnabled() || !picture->isVisible())
                return;
            emit picture->MouseDown();
            emit picture->MouseUp();
            emit picture->Click();
        });
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        return s;
    }
};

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
    auto* picture = qobject_cast<PictureBox*>(object);
    if (picture && picture->property(kButtonProperty).toBool())
        return new PictureButtonAccessible(picture);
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
    installFactory();
    picture.setProperty(kButtonProperty, true);
    picture.setAccessibleName(name);
    picture.setAccessibleDescription(description);
}

void setAccessibleWindow(QWidget& window, bool dialog)
{
    installFactory();
    window.setProperty(kWindowProperty, dialog);
}

} // namespace platform
