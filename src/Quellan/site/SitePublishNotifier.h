#pragma once

#include <Quellan/IPublishNotifier.h>

#include "site/OleSite.h"

// Makes notifiers that report to the document in which it is sited.
class cSitePublishNotifierFactory final : public TImplements<cOleClient, IPublishNotifierFactory> {
public:
    HRESULT CreateNewPublishNotifier(TComPtr<IPublishNotifierCB>& notifier) override;
};
