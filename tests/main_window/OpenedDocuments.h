#pragma once
// Stands in for the desktop's viewer while it lives: the documents the window would
// open are recorded instead.
#include <QList>
#include <QUrl>

#include "main_window/ChangesDocument.h"

class OpenedDocuments {
 public:
  OpenedDocuments() {
    changes_document::SetOpener([this](const QUrl& url) {
      urls << url;
      return true;
    });
  }
  ~OpenedDocuments() { changes_document::SetOpener({}); }
  OpenedDocuments(const OpenedDocuments&) = delete;
  OpenedDocuments& operator=(const OpenedDocuments&) = delete;

  QList<QUrl> urls;
};
