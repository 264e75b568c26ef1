#include "canvas/automation/Automation.h"
