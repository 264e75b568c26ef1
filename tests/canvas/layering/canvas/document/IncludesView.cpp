#include "canvas/view/View.h"
