#pragma once
// Accessibility of the tab strip: a page-tab list with one page tab per tab (named by
// its caption without the access-key marks, the selected one marked selected), followed
// by the widgets placed on the strip. A widget placed on the strip as the page of a tab
// is linked to that tab both ways (the tab controls the page) and named after it.
#include <QString>

class xpFolioTab;

namespace tab_strip {

// Dynamic property of a widget placed on the strip that makes it the page of a tab:
// the tab's index (1-based). The form sets it; the strip never shows or hides pages.
inline constexpr char kPageOfTabProperty[] = "xpFolioTabPage";

// Registers the accessibility factory for xpFolioTab and its pages (once per process).
void InstallAccessibility();
// Tells assistive technology that the selection of `strip` changed; while the strip has
// the keyboard focus the focus moves to the new tab as well.
void NotifySelectionChanged(xpFolioTab* strip);
// A caption as it is read out: "&" marks removed, "&&" read as one "&".
QString CaptionText(const QString& caption);

}  // namespace tab_strip
