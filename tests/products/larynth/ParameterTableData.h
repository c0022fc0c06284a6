#pragma once

// The parameter table of the voice pitch shifter, typed in by hand as the
// product defines it: top-level rows, the 13 rows every snapshot holds and the
// 16 rows of each section. Columns: identifier | name | unit | steps | minimum |
// maximum | default | logarithmic. Snapshot rows take the prefix "Snapshot<s>"
// and section rows "Snapshot<s>SectionA" / "...SectionB", in identifier and
// name alike.
namespace larynthtest
{
inline const char* const topLevelRows = R"table(
SnapShotIndex|Snap shot index||4|0|3|0|no
LowLatency|Low latency||2|0|1|0|no
)table";

inline const char* const snapshotRows = R"table(
DryWetMix|Dry wet mix|%|101|0|100|50|no
EqLshEnable|Lsh enable||2|0|1|0|no
EqLshFreq|Lsh freq|Hz|17901|100|18000|200|yes
EqLshQ|Lsh q||991|0.1|10|0.7|yes
EqLshGain|Lsh gain|dB|481|-24|24|0|no
EqPeqEnable|Peq enable||2|0|1|0|no
EqPeqFreq|Peq freq|Hz|17901|100|18000|1000|yes
EqPeqQ|Peq q||991|0.1|10|0.7|yes
EqPeqGain|Peq gain|dB|481|-24|24|0|no
EqHshEnable|Hsh enable||2|0|1|0|no
EqHshFreq|Hsh freq|Hz|17901|100|18000|5000|yes
EqHshQ|Hsh q||991|0.1|10|0.7|yes
EqHshGain|Hsh gain|dB|481|-24|24|0|no
)table";

inline const char* const sectionRows = R"table(
Enable|Enable||2|0|1|1|no
PitchShift|Pitch||25|-12|12|0|no
PitchTune|Tune|%|201|-100|100|0|no
FormantCor|Formant|%|101|0|100|50|no
Level|Level|%|201|0|200|100|no
Pan|Pan||201|-100|100|0|no
Delay|Delay|ms|51|0|50|0|no
Freeze|Freeze||2|0|1|0|no
LFOWave|LFO wave||30|0|29|1|no
LFOFreq|LFO freq||1000|0.01|10|1|yes
LFOPhase|LFO phase||201|-100|100|0|no
LFO2Tune|LFO to tune|%|401|-200|200|0|no
LFO2Delay|LFO to delay|ms|101|-50|50|0|no
LFO2Pan|LFO to pan|%|201|-100|100|0|no
LFO2Freeze|LFO to freeze|%|101|0|100|0|no
LFOBeatSync|LFO sync||2|0|1|0|no
)table";

inline const char* const waveLabels = R"table(
Off|Sine|Cosine|Saw up|Saw down|Square|Triangle|Pulse 10|Pulse 20|Pulse 25|Pulse 30|Pulse 40|Step 4|Step 8|Step 16|Rand 4|Rand 8|Rand 16|Pump|Decay|Gate 10/20|Gate 20/20|Gate 30/20|Gate 40/20|Gate 10/40|Gate 20/40|Gate 30/40|Gate 40/40|Noise uni|Noise Gauss
)table";
} // namespace larynthtest
