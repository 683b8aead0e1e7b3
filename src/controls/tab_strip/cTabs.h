#pragma once
// One tab of the tab strip: caption, width, picture, and the position that the last
// paint gave it.
#include <QString>
#include <cstdint>

#include "host/Picture.h"

class cTabs {
 public:
  QString TabCaption;       // "&" marks the access key, "&&" is a literal ampersand
  int32_t TabWidth = 0;     // pixels
  int32_t TabLeft = 0;      // written by each paint
  int32_t TabTop = 0;       // written by each paint (always 2)
  int32_t TabHeight = 0;    // written by each paint (the strip's TabHeight)
  host::PictureRef TabPicture;  // shared with the caller; none by default

  // Same as TabPicture, under the name the property page uses.
  host::PictureRef TabIcon() const { return TabPicture; }
  void setTabIcon(host::PictureRef picture) { TabPicture = std::move(picture); }
};
