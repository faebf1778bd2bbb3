#pragma once
// The ribbon menu (ACPRibbon): tabs, categories (groups) on the tabs, and
// buttons with a picture and a caption in the categories. It is built with
// addTab/addCat/addButton and shown by refresh(); a click gives the
// button's id and caption through buttonClick.
//
// Its theme also lends the look of the program's windows: loadBackground()
// is a seamless tile that a window paints tiled over backColor(), e.g.
//   pal.setBrush(QPalette::Window, QBrush(backColor(), loadBackground()));
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <vector>

class QAbstractButton;
class QStackedWidget;
class QTabBar;

class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    // The theme number; 2 is the silver theme, the one the program uses and
    // the one drawn for every number.
    void setTheme(int theme);
    int theme() const { return theme_; }
    // The pictures of the buttons, numbered from 1 (ImageList).
    void setImageList(const QList<QPixmap>& pictures);
    // True: the buttons of a category are centred in it; false: left-aligned.
    void setButtonCenter(bool center);

    void addTab(const QString& id, const QString& caption);
    void addCat(const QString& id, const QString& tab, const QString& caption, bool dialogLauncher = false);
    // A button in a category, with picture number `picture` of the image list.
    void addButton(const QString& id, const QString& category, const QString& caption, int picture);
    // Builds the tabs, categories and buttons added so far.
    void refresh();

    QPixmap loadBackground() const { return background_; }
    QColor backColor() const { return backColor_; }

    // The buttons shown, in the order they were added; each button's
    // objectName is its id.
    QStringList buttonIds() const;
    QAbstractButton* button(const QString& id) const;
    QStringList tabCaptions() const;
    // The captions of the buttons in the category `category`, in order.
    QStringList buttonsOfCategory(const QString& category) const;
    void setCurrentTab(const QString& id);

    QSize sizeHint() const override;

signals:
    void buttonClick(const QString& id, const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Tab {
        QString id, caption;
    };
    struct Cat {
        QString id, tab, caption;
    };
    struct Button {
        QString id, cat, caption;
        int picture;
    };
    void applyTheme();

    int theme_ = 2;
    bool center_ = false;
    QList<QPixmap> pictures_;
    std::vector<Tab> tabs_;
    std::vector<Cat> cats_;
    std::vector<Button> buttons_;
    QTabBar* tabBar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QPixmap background_;
    QColor backColor_;
    QColor panelTop_, panelBottom_, edge_;
};
