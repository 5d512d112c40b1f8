// Every coded field of the national layouts. A value goes by its bare name too: core::taProducao.
#pragma once

#include "core/codes/document_codes.h"
#include "core/codes/icms_codes.h"
#include "core/codes/product_codes.h"
#include "core/codes/service_codes.h"
#include "core/codes/tax_codes.h"
#include "core/codes/transport_codes.h"
