// Not compiled: the layering check must reject this file.
#pragma once
#include "../view/ViewState.h"
