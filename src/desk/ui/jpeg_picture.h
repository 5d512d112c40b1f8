// JPEG pictures that come from outside, such as the registry's captcha, decoded by libjpeg.
#pragma once

#include <QImage>

#include <string_view>

namespace emissor::desk::ui {

/// Raises std::runtime_error for bytes that are not a whole JPEG picture, or one of more than 4,000 by 4,000 points.
QImage DecodeJpeg(std::string_view bytes);

} // namespace emissor::desk::ui
