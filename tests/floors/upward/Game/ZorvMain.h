/*
 * Declares one non-throwing function and so gives the include in Base/Tables.h its target.
 */
#pragma once

void D_ZorvMain() noexcept;
