#pragma once

// Each file of operations registers its benchmarks, once per register size.
void RegisterCharging();
void RegisterDischarging();
void RegisterSearch();
void RegisterSummaryBook();
void RegisterStartupOpen();
