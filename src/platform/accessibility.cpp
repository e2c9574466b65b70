#include "platform/accessibility.h"

#include "platform/controls.h"
#include "platform/focus_mark.h"
#include "platform/picture_words.h"

#include <QAccessibleWidget>
#include <QTimer>

namespace platform {

namespace {

constexpr const char* kButtonProperty = "varnelleAccessibleButton";
constexpr const char* kWindowProperty = "varnelleAccessibleWindow";
constexpr const char* kOptionProperty = "varnelleAccessibleOption";
constexpr const char* kCheckedProperty = "varnelleOptionChecked";
constexpr const char* kImageProperty = "varnelleAccessibleImage";
// The picture whose words a widget carries, how they name it, whether they
// describe it, and, once read, the words themselves.
constexpr const char* kWordsFile = "varnelleWordsFile";
constexpr const char* kWordsName = "varnelleWordsName";
constexpr const char* kWordsDescribe = "varnelleWordsDescribe";
constexpr const char* kWordsRead = "varnelleWordsRead";
constexpr const char* kWordsTitle = "varnelleWordsTitle";
constexpr const char* kWordsText = "varnelleWordsText";

// What a click with the mouse does, after the request that asked for it has
// returned: what it opens (a modal question) must not hold up the caller.
void clickLater(PictureBox* picture)
{
    if (!picture->isEnabled() || !picture->isVisible())
        return;
    QTimer::singleShot(0, picture, [picture] {
        if (!picture->isEnabled() || !picture->isVisible())
            return;
        emit picture->MouseDown();
        emit picture->MouseUp();
        emit picture->Click();
    });
}

class PictureButtonAccessible : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(PictureBox* picture)
        : QAccessibleWidget(picture, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return accessibleText(*widget(), t, QAccessibleWidget::text(t));
    }

    QStringList actionNames() const override
    {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            clickLater(static_cast<PictureBox*>(widget()));
    }
};

// One option of a choice: a radio button that is checked when chosen.
class PictureOptionAccessible : public QAccessibleWidget
{
public:
    explicit PictureOptionAccessible(PictureBox* picture)
        : QAccessibleWidget(picture, QAccessible::RadioButton)
    {
    }

    QStringList actionNames() const override
    {
        return widget()->isEnabled() ? QStringList{toggleAction()} : QStringList{};
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == toggleAction())
            clickLater(static_cast<PictureBox*>(widget()));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = widget()->property(kCheckedProperty).toBool();
        return s;
    }
};

class WindowAccessible : public QAccessibleWidget
{
public:
    WindowAccessible(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    QString text(QAccessible::Text t) const override
    {
        return accessibleText(*widget(), t,
                              t == QAccessible::Name ? widget()->windowTitle()
                                                     : QAccessibleWidget::text(t));
    }
};

// A picture that shows something: named and described by its words.
class ImageAccessible : public QAccessibleWidget
{
public:
    explicit ImageAccessible(QWidget* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        return accessibleText(*widget(), t, QAccessibleWidget::text(t));
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* w = qobject_cast<QWidget*>(object); w && w->property(kImageProperty).toBool())
        return new ImageAccessible(w);
    auto* picture = qobject_cast<PictureBox*>(object);
    if (picture && picture->property(kButtonProperty).toBool())
        return new PictureButtonAccessible(picture);
    if (picture && picture->property(kOptionProperty).toBool())
        return new PictureOptionAccessible(picture);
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
    makeKeyboardButton(picture);
}

void setAccessibleOption(PictureBox& picture, const QString& name)
{
    installFactory();
    picture.setProperty(kOptionProperty, true);
    picture.setAccessibleName(name);
    makeKeyboardButton(picture, PressKeys::SpaceOnly);
}

void setAccessibleChecked(PictureBox& picture, bool checked)
{
    if (picture.property(kCheckedProperty).toBool() == checked)
        return;
    picture.setProperty(kCheckedProperty, checked);
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent e(&picture, changed);
    QAccessible::updateAccessibility(&e);
}

void setAccessibleWindow(QWidget& window, bool dialog)
{
    installFactory();
    window.setProperty(kWindowProperty, dialog);
}

void setAccessibleImage(QWidget& picture)
{
    installFactory();
    picture.setProperty(kImageProperty, true);
}

void setAccessibleWords(QWidget& widget, const QString& picturePath, const QString& namePattern,
                        bool describe)
{
    const bool same = widget.property(kWordsFile).toString() == picturePath &&
                      widget.property(kWordsName).toString() == namePattern &&
                      widget.property(kWordsDescribe).toBool() == describe;
    if (same)
        return;
    widget.setProperty(kWordsFile, picturePath);
    widget.setProperty(kWordsName, namePattern);
    widget.setProperty(kWordsDescribe, describe);
    widget.setProperty(kWordsRead, false);
    // Only a screen reader listening has anything to be told; asking
    // without one would make the accessible objects for nothing.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent name(&widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleEvent description(&widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}

QString accessibleText(QWidget& widget, QAccessible::Text text, const QString& otherwise)
{
    if (text != QAccessible::Name && text != QAccessible::Description)
        return otherwise;
    const QString file = widget.property(kWordsFile).toString();
    if (file.isEmpty())
        return otherwise;
    if (!widget.property(kWordsRead).toBool()) {
        const PictureWords words = ReadPictureWords(file);
        widget.setProperty(kWordsTitle, words.title);
        widget.setProperty(kWordsText, words.text());
        widget.setProperty(kWordsRead, true);
    }
    if (text == QAccessible::Name) {
        const QString title = widget.property(kWordsTitle).toString();
        const QString pattern = widget.property(kWordsName).toString();
        if (title.isEmpty() || pattern.isEmpty())
            return otherwise;
        return QString(pattern).replace(QStringLiteral("%1"), title);
    }
    const QString words = widget.property(kWordsText).toString();
    if (words.isEmpty() || !widget.property(kWordsDescribe).toBool())
        return otherwise;
    return otherwise.isEmpty() ? words : words + QLatin1Char('\n') + otherwise;
}

} // namespace platform
