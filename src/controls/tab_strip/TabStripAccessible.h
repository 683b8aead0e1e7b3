#pragma once
// Accessibility of the tab strip: a page-tab list with one page tab per tab (named by
// its caption without the access-key marks, the selected one marked selected), followed
// by the widgets placed on the strip.
#include <QString>

class xpFolioTab;

namespace tab_strip {

// Registers the accessibility factory for xpFolioTab (once per process).
void InstallAccessibility();
// Tells assistive technology that the selection of `strip` changed.
void NotifySelectionChanged(xpFolioTab* strip);
// A caption as it is read out: "&" marks removed, "&&" read as one "&".
QString CaptionText(const QString& caption);

}  // namespace tab_strip
