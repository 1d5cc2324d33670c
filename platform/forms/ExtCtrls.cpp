/*
 * TImage's constructor and destructor; the held TPicture lives and dies with it.
 */
#include "platform/forms/ExtCtrls.h"

namespace forms {

TImage::TImage(TComponent* AOwner) : TControl(AOwner) {}

TImage::~TImage() = default;

}  // namespace forms
