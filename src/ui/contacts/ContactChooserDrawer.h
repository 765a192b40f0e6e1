#pragma once

#include "widgets/PageWidgets.h"

class QLabel;

namespace quorvel::ui {

class IWindowContext;

// The contact chooser: a searchable list of every contact, sliding over the window.
class ContactChooserDrawer : public Drawer
{
    Q_OBJECT

public:
    static constexpr int kOpenWidth = 320;

    ContactChooserDrawer(IWindowContext& context, QWidget* host);
    // The texts in the current language.
    void applyTexts();

    QLabel* m_chooserTitle;
    ContactListView* m_chooserList;

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
