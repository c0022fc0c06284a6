#pragma once

// The synthesizer's parameter table as test data, written out by hand.
static const char* const handWrittenParameterTable = R"table(
# The synthesizer's parameter table, written out by hand row by row.
# slot | identifier | name | unit | steps | minimum | maximum | default | flags
# A slot term such as 2k or 4n stands for coefficient x (index - first index):
# k = oscillator 1..3, l and m = LFO 1..2, n = arpeggiator note 1..64,
# p = gate step 0..15. Values separated by ';' are per value of the last
# index in the slot term. Flags: - none, global, log, v2, v3 (version hint).
0 | MidiChannel | MIDI | - | 17 | 0 | 16 | 0 | global
1 | Transpose | Transpose | - | 73 | -36 | 36 | 0 | global
2 | Tuning | Tuning | Hz | 61 | 410 | 470 | 440 | global
3 | KeyboardOct | Keyboard octave | - | 5 | -1 | 3 | 0 | global
4 | EcoMode | Economy mode | - | 2 | 0 | 1 | 0 | global
5 | BPM | BPM | - | 201 | 50 | 250 | 120 | -
6 | PlayMode | Play mode | - | 3 | 0 | 2 | 1 | -
7 | NoteGlide | Glide | ms | 1000 | 0 | 999 | 50 | -
8 | MasterLevel | Master level | dB | 601 | -30 | 30 | 0 | -
9+k | V1VCO{k}Enabl | V1VCO{k} Enable | - | 2 | 0 | 1 | 1;0;0 | -
12+k | V1VCO{k}Wavef | V1VCO{k} Waveform | - | 31 | 1 | 31 | 1 | -
15+k | V1VCO{k}Loudn | V1VCO{k} Loudness | - | 2 | 0 | 1 | 1 | -
18+k | V1VCO{k}Level | V1VCO{k} Level | % | 101 | 0 | 100 | 50 | -
21+k | V1VCO{k}Pan | V1VCO{k} Pan | % | 201 | -100 | 100 | 0 | -
24+k | V1VCO{k}TuneO | V1VCO{k} Tune | - | 2401 | -12;0;0 | 12;24;24 | 0 | -
27+k | V1VCO{k}Pulsw | V1VCO{k} PWM | % | 201 | -100 | 100 | 0 | -
30+k | V1VCO{k}Unisn | V1VCO{k} Unison | % | 101 | 0 | 100 | 0 | -
33+k | V1VCO{k}UnisS | V1VCO{k} Unison spread | % | 101 | 0 | 100 | 30 | -
36+k | V1VCO{k}UniNp | V1VCO{k} Unison voices | - | 6 | 2 | 12 | 6 | -
39+k | V1VCO{k}Punch | V1VCO{k} Punch | - | 721 | -36 | 36 | 0 | -
42+k | V1VCO{k}PuncT | V1VCO{k} PunchTime | ms | 200 | 1 | 200 | 15 | -
45+k | V1VCO{k}Stereo | V1VCO{k} Stereo | - | 2 | 0 | 1 | 0 | -
48+k | V1VCO{k}Sync | V1VCO{k} Sync | - | 2 | 0 | 1 | 0 | -
51+k | V1VCO{k}Reset | V1VCO{k} Reset | - | 2 | 0 | 1 | 0 | v2
54+k | V1VCO{k}FMFreq | V1VCO{k} FM Freq | - | 64 | 0.5 | 32 | 2 | -
57+k | V1VCO{k}FMDepth | V1VCO{k} FM Depth | % | 101 | 0 | 100 | 0 | -
60 | V1VCN1Enabl | V1VCN1 Enable | - | 2 | 0 | 1 | 0 | -
61 | V1VCN1Wavef | V1VCN1 Waveform | - | 10 | 0 | 9 | 0 | -
62 | V1VCN1Pan | V1VCN1 Pan | % | 201 | -100 | 100 | 0 | -
63 | V1VCN1Level | V1VCN1 Level | % | 101 | 0 | 100 | 50 | -
64 | V1VCN1TuneO | V1VCN1 Tune | - | 2401 | 0 | 24 | 0 | -
65 | V1VCN1QO | V1VCN1 Q | % | 101 | 0 | 100 | 0 | -
66 | V1VCN1Burst | V1VCN1 Burst | % | 201 | -100 | 100 | 0 | -
67 | V1VCN1Stereo | V1VCN1 Stereo | - | 2 | 0 | 1 | 0 | -
68 | V1VCN1Punch | V1VCN1 Punch | - | 721 | -36 | 36 | 0 | -
69 | V1VCN1PuncT | V1VCN1 PunchTime | ms | 200 | 1 | 200 | 15 | -
70+k | V1VCO{k}Vel2Lev | V1VCO{k} Vel2Level | dB | 41 | 0 | 40 | 0 | -
73+k | V1VCO{k}Vel2Pwm | V1VCO{k} Vel2Pwm | % | 201 | -100 | 100 | 0 | -
76+k | V1VCO{k}Vel2FmD | V1VCO{k} Vel2FM | % | 201 | -100 | 100 | 0 | -
79+k | V1VCO{k}Vel2Pun | V1VCO{k} Vel2Punch | % | 101 | 0 | 100 | 0 | v3
82 | V1VCN1Vel2Lev | V1VCN1 Vel2Level | dB | 41 | 0 | 40 | 0 | -
83 | V1VCAAttck | V1VCA Attack | ms | 5000 | 1 | 5000 | 2 | log
84 | V1VCADecay | V1VCA Decay | ms | 5000 | 1 | 5000 | 50 | log
85 | V1VCASustn | V1VCA Sustain | % | 101 | 0 | 100 | 80 | -
86 | V1VCARelse | V1VCA Release | ms | 5000 | 1 | 5000 | 30 | log
87 | V1VCFConfg | V1VCF Type | - | 64 | 0 | 63 | 0 | -
88 | V1VCFNote | V1VCF Cutoff | - | 129 | 0 | 128 | 64 | -
89 | V1VCFQ | V1VCF Resonance | % | 101 | 0 | 100 | 0 | -
90 | V1VCFNLType | V1VCF NLType | - | 4 | 0 | 3 | 0 | -
91 | V1VCFDrive | V1VCF Drive | % | 101 | 0 | 100 | 0 | -
92 | V1VCFSuper | V1VCF Supercharge | - | 2 | 0 | 1 | 0 | -
93 | V1VCFNTrck | V1VCF Notetracking | - | 2 | 0 | 1 | 1 | -
94 | V1VCFVeloN | V1VCF Vel2note | % | 201 | -100 | 100 | 0 | -
95 | V1VCFVeloQ | V1VCF Vel2Q | % | 201 | -100 | 100 | 0 | -
96+2k+l | V1LFO{l}VCO{k}Note | V1LFO{l}VCO{k} Note | - | 2401 | -12 | 12 | 0 | -
102+2k+l | V1LFO{l}VCO{k}Pwm | V1LFO{l}VCO{k} Pwm | % | 201 | -100 | 100 | 0 | -
108+2k+l | V1LFO{l}VCO{k}FM | V1LFO{l}VCO{k} FM | % | 201 | -100 | 100 | 0 | -
114+2k+l | V1LFO{l}VCO{k}Level | V1LFO{l}VCO{k} Level | % | 201 | -100 | 100 | 0 | -
120+2k+l | V1LFO{l}VCO{k}Pan | V1LFO{l}VCO{k} Pan | % | 201 | -100 | 100 | 0 | -
126+l | V1LFO{l}VCFNote | V1LFO{l} VCF note | - | 201 | -100 | 100 | 0 | -
128+l | V1LFO{l}VCFQ | V1LFO{l} VCF Q | % | 201 | -100 | 100 | 0 | -
130+l | V1LFO{l}VCN1Level | V1LFO{l}VCN1 Level | % | 201 | -100 | 100 | 0 | -
132+l | V1LFO{l}VCN1Pan | V1LFO{l}VCN1 Pan | % | 201 | -100 | 100 | 0 | -
134+k | V1Gat1VCO{k}Level | V1Gat1VCO{k} Level | % | 201 | -100 | 100 | 0 | -
137+k | V1Gat1VCO{k}Pan | V1Gat1VCO{k} Pan | % | 201 | -100 | 100 | 0 | -
140+k | V1Gat1VCO{k}PWM | V1Gat1VCO{k} PWM | % | 201 | -100 | 100 | 0 | -
143+k | V1Gat1VCO{k}FM | V1Gat1VCO{k} FM | % | 201 | -100 | 100 | 0 | -
146+k | V1Gat1VCO{k}Note | V1Gat1VCO{k} Note | - | 4801 | -24 | 24 | 0 | -
149 | V1Gat1VCN1Level | V1Gat1VCN1 Level | % | 201 | -100 | 100 | 0 | -
150 | V1Gat1VCN1Pan | V1Gat1VCN1 Pan | % | 201 | -100 | 100 | 0 | -
151 | V1Gat1VCFNote | V1Gat1 VCFNote | - | 401 | -200 | 200 | 0 | -
152 | V1Gat1VCFQ | V1Gat1 VCFQ | % | 201 | -100 | 100 | 0 | -
153+k | V1Env1VCO{k}Note | V1Env1VCO{k} Note | - | 4801 | -24 | 24 | 0 | -
156+k | V1Env1VCO{k}Pwm | V1Env1VCO{k} Pwm | % | 201 | -100 | 100 | 0 | -
159+k | V1Env1VCO{k}Pan | V1Env1VCO{k} Pan | % | 201 | -100 | 100 | 0 | -
162+k | V1Env1VCO{k}Level | V1Env1VCO{k} Level | % | 201 | -100 | 100 | 0 | -
165+k | V1Env1VCO{k}FM | V1Env1VCO{k} FM | % | 201 | -100 | 100 | 0 | -
168 | V1Env1VCFNote | V1Env1 VCFNote | - | 401 | -200 | 200 | 0 | -
169 | V1Env1VCFQ | V1Env1 VCFQ | % | 201 | -100 | 100 | 0 | -
170 | V1Env1VCN1Level | V1Env1VCN1 Level | % | 201 | -100 | 100 | 0 | -
171 | V1Env1VCN1Pan | V1Env1VCN1 Pan | % | 201 | -100 | 100 | 0 | -
172+2k+l | V1VCO{k}LFO{l}MW2Note | V1VCO{k}LFO{l} MW2Note | - | 25 | 0 | 12 | 1;0 | -
178 | V1VCFMw2Note | V1VCF Mw2Note | - | 401 | -200 | 200 | 0 | -
179 | V1VCFMw2Q | V1VCF Mw2Q | % | 201 | -100 | 100 | 0 | -
180+k | V1VCO{k}MW2Pwm | V1VCO{k} MW2Pwm | % | 201 | -100 | 100 | 0 | -
183+k | V1VCO{k}MW2FM | V1VCO{k} MW2FM | % | 201 | -100 | 100 | 0 | -
186+k | V1VCO{k}PB2Note | V1VCO{k} PB2Note | - | 73 | -36 | 36 | 2 | -
189 | V1VCN1PB2Note | V1VCN1 PB2Note | - | 73 | -36 | 36 | 2 | -
190 | V1VCFCp2Note | V1VCF Cp2Note | - | 401 | -200 | 200 | 0 | -
191 | V1VCFCp2Q | V1VCF Cp2Q | % | 401 | -200 | 200 | 0 | -
192 | V1VCFRnd2Note | V1VCF RndNote | % | 101 | 0 | 100 | 0 | -
193+k | V1VCO{k}Rnd2Note | V1VCO{k} RndNote | % | 101 | 0 | 100 | 0 | -
196 | V1VCN1Rnd2Note | V1VCN1 RndNote | % | 101 | 0 | 100 | 0 | -
197 | ArpEnable | Arpeggiator enable | - | 2 | 0 | 1 | 0 | v3
198 | ArpMode | Arp sync mode | - | 2 | 1 | 2 | 1 | v3
199 | ArpZmMode | Arp zoom mode | - | 2 | 1 | 2 | 1 | v3
200 | ArpMono | Arp mono mode | - | 2 | 1 | 2 | 1 | v3
201 | ArpDur | Arp length | - | 16 | 1 | 16 | 4 | v3
202 | ArpGridSz | Grid | - | 16 | 1 | 16 | 4 | v3
203 | ArpSnap | Snap to grid | - | 2 | 1 | 2 | 1 | v3
204 | ArpVelDrag | Velocity drag | - | 2 | 0 | 1 | 0 | v3
205 | ArpVpXMin | X viewport min | - | 1001 | 0 | 1 | 0 | v3
206 | ArpVpXMax | X viewport max | - | 1001 | 0 | 1 | 1 | v3
207 | ArpVpYMin | Y viewport min | - | 1001 | 0 | 1 | 0 | v3
208 | ArpVpYMax | Y viewport max | - | 1001 | 0 | 1 | 1 | v3
209+4n | Arp{n}Beg | Arp{n} Begin | - | 34001 | -1 | 16 | -1 | v3
210+4n | Arp{n}End | Arp{n} End | - | 34001 | -1 | 16 | -1 | v3
211+4n | Arp{n}Off | Arp{n} Offset | - | 255 | -127 | 127 | 0 | v3
212+4n | Arp{n}Vel | Arp{n} Velocity | - | 255 | -127 | 127 | 0 | v3
465+l | LFO{l}Enbl | xLFO{l} Enable | - | 2 | 0 | 1 | 1;0 | -
467+l | LFO{l}Sped | xLFO{l} Speed | - | 10000 | 0.01 | 100 | 5;1 | log
469+l | LFO{l}Dela | xLFO{l} Delay | - | 501 | 0 | 5 | 0 | -
471+l | LFO{l}Cycl | xLFO{l} Cycles | - | 5000 | 0.1 | 500 | 1 | log
473+l | LFO{l}Cont | xLFO{l} Continuous | - | 2 | 0 | 1 | 1 | -
475+l | LFO{l}SpdD | xLFO{l} SpdAsDurat | - | 2 | 0 | 1 | 0 | -
477+l | LFO{l}Wave | xLFO{l} Wave type | - | 29 | 1 | 29 | 1 | -
479+l | LFO{l}Sync | xLFO{l} Tempo sync | - | 2 | 0 | 1 | 0;1 | -
481+l | LFO{l}Phse | xLFO{l} Phase | % | 201 | -100 | 100 | 0 | -
483+l | LFO{l}KeyT | xLFO{l} Time sync | - | 3 | 0 | 2 | 0 | -
485+l | LFO{l}UniP | xLFO{l} Unipolar | - | 2 | 0 | 1 | 0 | -
487+2l+m | LFO{l}LFO{m}Speed | xLFO{l}xLFO{m} Speed | % | 1001 | -500 | 500 | 0 | -
491+l | LFO{l}EnvI | xLFO{l} Env index | - | 2 | -1 | 0 | -1 | -
493+l | MW2LFO{l}Speed | MW2xLFO{l} Speed | % | 1001 | -500 | 500 | 0 | -
495 | Env1Enable | Env1 Enable | - | 2 | 0 | 1 | 0 | -
496 | Env1Delay | Env1 Delay | ms | 5000 | 1 | 5000 | 1 | log
497 | Env1Attack | Env1 Attack | ms | 5000 | 1 | 5000 | 1 | log
498 | Env1Decay | Env1 Decay | ms | 5000 | 1 | 5000 | 100 | log
499 | Env1Sustain | Env1 Sustain | % | 101 | 0 | 100 | 0 | -
500 | Env1Release | Env1 Release | ms | 5000 | 1 | 5000 | 100 | log
501 | Env1Looping | Env1 Looping | - | 2 | 0 | 1 | 0 | -
502 | Gat1Enable | Gate1 Enable | - | 2 | 0 | 1 | 0 | -
503 | Gat1SpdD | Gate1 SpdAsDurat | - | 2 | 0 | 1 | 1 | -
504 | Gat1Sync | Gate1 Tempo sync | - | 2 | 0 | 1 | 1 | -
505 | Gat1Sped | Gate1 Speed | - | 51200 | 0.01 | 512 | 4 | log
506 | Gat1Length | Gate1 Length | - | 15 | 2 | 16 | 8 | -
507 | Gat1KeyT | Gate1 Time sync | - | 3 | 0 | 2 | 1 | -
508 | Gat1Duty | Gate1 Duty | % | 101 | 0 | 100 | 50 | -
509+p | Gat1pos{p}Shape | Gate1 Shape{p} | - | 3 | 0 | 2 | 0 | -
525+p | Gat1pos{p}Level | Gate1 Level{p} | % | 101 | 0 | 100 | 100 | -
541 | ChoEnabl | Chorus enable | - | 2 | 0 | 1 | 0 | -
542 | ChoLevel | Chorus level | % | 101 | 0 | 100 | 50 | -
543 | ChoLFOFr | Chorus LFO freq | Hz | 991 | 0.1 | 10 | 1 | log
544 | ChoHPF | Chorus HPF | Hz | 991 | 10 | 1000 | 100 | log
545 | ChoLPF | Chorus LPF | Hz | 19801 | 200 | 20000 | 10000 | log
546 | RevEnabl | Reverb enable | - | 2 | 0 | 1 | 0 | -
547 | RevLevel | Reverb level | % | 101 | 0 | 100 | 50 | -
548 | RevDecay | Reverb decay | % | 101 | 0 | 100 | 50 | -
549 | RevHPF | Reverb HPF | Hz | 991 | 10 | 1000 | 100 | log
550 | RevLPF | Reverb LPF | Hz | 19801 | 200 | 20000 | 10000 | log
551 | DelEnabl | Delay enable | - | 2 | 0 | 1 | 0 | -
552 | DelLevel | Delay level | % | 101 | 0 | 100 | 50 | -
553 | DelLengt | Delay length | - | 29 | 4 | 32 | 16 | -
554 | DelHPF | Delay HPF | Hz | 991 | 10 | 1000 | 100 | log
555 | DelLPF | Delay LPF | Hz | 19801 | 200 | 20000 | 10000 | log
556 | LimEnabl | Limiter enable | - | 2 | 0 | 1 | 1 | -
)table";
