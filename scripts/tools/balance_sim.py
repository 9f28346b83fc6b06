#!/usr/bin/env python3
"""Rough balance check of the master data: a greedy player who taps TAPS_PER_SEC times a second, buys
the best unlocked building it can afford (replacing the weakest when the field is full), ranks up
whatever is ready and claims missions; prints when each city level is reached during DAYS of
uninterrupted play. Specials, tickets and offline caps are left out.
Run: python3 scripts/tools/balance_sim.py [TAPS_PER_SEC] [DAYS]
"""
import math, os, sys
D = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "textfile") + "/"
def rd(n): return [l.rstrip('\n').split('\t') for l in open(D+n,encoding='utf-8') if l.strip()]
def f(x): return float(x)
elem={c:rd(n) for c,n in [(1,'1jutakuElem.txt'),(2,'2shogyoElem.txt'),(3,'5kokyoElem.txt')]}
grow={c:[[f(x) for x in r] for r in rd(n)] for c,n in [(1,'1jutakuGrow.txt'),(2,'2shogyoGrow.txt'),(3,'5kokyoGrow.txt')]}
wait={c:[[f(x) for x in r] for r in rd(n)] for c,n in [(1,'1jutakuHouchi.txt'),(2,'2shogyoHouchi.txt'),(3,'5kokyoHouchi.txt')]}
cap=rd('CapitalRank.txt'); bai=[(f(a),f(b)) for a,b in rd('baisokuElem.txt')]
fl=rd('fieldLvElem.txt')
jin=[(f(r[1]),int(r[2])) for r in rd('missionJinkou.txt')]
sho=[(math.ceil(f(r[1])*1000**int(r[2])),int(r[3])) for r in rd('missionShojikin.txt')]
zei=[(math.ceil(f(r[1])*1000**int(r[2])),int(r[3])) for r in rd('missionZeishu.txt')]
bld=[(f(r[1]),f(r[2])) for r in rd('missionBuild.txt')]
hyo=[(f(r[1]),f(r[2])) for r in rd('missionHyouban.txt')]
tap=[(f(r[1]),f(r[2])) for r in rd('missionTap.txt')]
TAPS_PER_SEC=float(sys.argv[1]) if len(sys.argv)>1 else 0.5
DAYS=float(sys.argv[2]) if len(sys.argv)>2 else 20
def price(c,p): return f(elem[c][p-1][7])
def size(c,p): return int(elem[c][p-1][2])**2
def cost(c,p,L): return f(elem[c][p-1][9])*f(elem[c][p-1][14])**(L-1)
money=50; t=0; B=[]; counts={}; claimed={'jin':0,'sho':0,'zei':0,'bld':0,'hyo':0,'tap':0}
taps=0; citylv=1; fieldlv=1; rec_money=0; rec_tax=0; rec_hyo=0; rec_pop=0
events=[]
order=[1,2,1,2,3]; oi=0
def unlocked(c,p): return p==1 or counts.get((c,p-1),0)>=2
STEP=30
while t<DAYS*86400:
    # yields
    n=STEP/5
    T=sum(b[4] for b in B if b[0]==2); P=sum(b[4] for b in B if b[0]==1); R=sum(b[4] for b in B if b[0]==3)
    taxm=2**0
    m=1
    for k in ('sho','zei'):
        lad=sho if k=='sho' else zei
        if claimed[k]: m*=lad[claimed[k]-1][1]
    for k,lad in (('bld',bld),('hyo',hyo)):
        if claimed[k]: m*=lad[claimed[k]-1][1]
    tapm=tap[claimed['tap']-1][1] if claimed['tap'] else 1
    T=min(T,1e81);P=min(P,1e16);R=min(R,999999999)
    income=T*m*P
    tv=f(cap[citylv-1][6])*tapm
    money=min(money+income*STEP+tv*TAPS_PER_SEC*STEP,1e81); taps+=TAPS_PER_SEC*STEP
    for b in B:
        c,p,L=b[0],b[1],b[2]
        b[4]=min(b[4]+grow[c][L-1][p-1]*n,1e16 if c==1 else (1e81 if c==2 else 999999999))
    rec_money=max(rec_money,money); rec_tax=max(rec_tax,T*m); rec_hyo=max(rec_hyo,R); rec_pop=max(rec_pop,P)
    step=1
    for i,(s,j) in enumerate(bai):
        if R>=j: step=i+1
        else: break
    speed=bai[step-1][0]
    # missions
    for k,lad,val in (('jin',jin,rec_pop),('sho',sho,rec_money),('zei',zei,rec_tax),('bld',bld,len(counts)),('hyo',hyo,rec_hyo),('tap',tap,taps)):
        while claimed[k]<len(lad) and val>=lad[claimed[k]][0]:
            claimed[k]+=1
            if k=='jin':
                citylv=lad[claimed[k]-1][1]; fieldlv=int(cap[citylv-1][5]); events.append((t,'city %d'%citylv))
    lim=int(fl[fieldlv-1][1]); cells=lim*lim-9
    used=sum(size(b[0],b[1]) for b in B)
    # rank ups
    ready=[b for b in B if b[2]<99 and t-b[3]>=max(wait[b[0]][b[2]-1][b[1]-1]-speed,0)]
    ready.sort(key=lambda b:cost(b[0],b[1],b[2]))
    for b in ready:
        cst=cost(b[0],b[1],b[2])
        if cst<=money: money-=cst; b[2]+=1; b[3]=t
    # buy
    for attempt in range(5):
        c=order[oi%5]
        best=None
        for p in range(12,0,-1):
            if unlocked(c,p) and price(c,p)<=money: best=p;break
        if best is None: oi+=1; continue
        need=size(c,best)
        if cells-used<need:
            # demolish lowest patterns (pattern < best-1)
            cand=sorted([b for b in B if b[1]<best-1],key=lambda b:(b[1],b[2]))
            freed=cells-used; rm=[]
            for b in cand:
                if freed>=need: break
                rm.append(b); freed+=size(b[0],b[1])
            if freed<need: oi+=1; continue
            for b in rm: B.remove(b); used-=size(b[0],b[1])
        money-=price(c,best); B.append([c,best,1,t,0]); used+=need
        if (c,best) not in counts: events.append((t,'unlock-built %d-%d'%(c,best)))
        counts[(c,best)]=counts.get((c,best),0)+1
        oi+=1
    t+=STEP
def fmt(s):
    return '%6.1fh'%(s/3600)
for e in events:
    if e[1].startswith('city') or e[1].endswith('-12') or e[1].endswith('-6'): print(fmt(e[0]),e[1])
print('final money %.3g pop %.3g T %.3g R %.3g'%(money,P,T,R), 'citylv',citylv,'claimed',claimed, 'maxL', max(b[2] for b in B), 'n',len(B))
